local function f(a, b, c, d) return (a + b * c - d) % 1000003 end
local s = 0
for i = 0, 999999 do s = f(s, i, 3, 7) end
print(s)
