local s, resets = "", 0
for i = 1, 100000 do
  s = s .. "ab"
  if #s >= 200 then resets = resets + 1; s = "" end
end
return resets
