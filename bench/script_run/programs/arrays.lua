local a = {}
local sum = 0
for round = 0, 19 do
  for i = 1, 60000 do a[i] = i * 7 % 1000 + round end
  for i = 1, 60000 do sum = sum + a[i] end
end
print(sum)
