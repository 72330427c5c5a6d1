Print "" + (7 Mod 3) + " " + (-7 / 2) + " " + ("abc" < "abd") + " " + (1 Shl 3)

; expect: 1 -3 1 8
