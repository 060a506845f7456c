local n = 0
for i = 0, 299999 do
  local s = string.gsub("a-b-c-d", "%-", tostring(i % 10))
  if s == "a7b7c7d" then n = n + 1 end
end
print(n)
