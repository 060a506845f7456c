local s, full, resets = "", "", 0
for i = 0, 99 do full = full .. "ab" end
for i = 0, 299999 do
  s = s .. "ab"
  if s == full then resets = resets + 1; s = "" end
end
print(resets)
