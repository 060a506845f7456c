local n, i = 0, 0
while i < 1000000 do
  local s = tostring(i)
  if s == "123456" then n = n + 1 end
  i = i + 1
end
print(n + i)
