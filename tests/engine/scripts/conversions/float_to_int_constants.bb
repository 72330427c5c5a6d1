; A constant folded at compile time converts a float to an int as the running program does: half away from zero,
; and NaN or a value beyond the int range gives the smallest int.
Const nan = 0.0 / 0
Const big = 10000000000.0
Const half = -2.5
Print nan
Print big
Print half

Local zero# = 0.0
Local f# = 0.0 / zero
Local i% = f
Print i
f = 10000000000.0
i = f
Print i
f = -2.5
i = f
Print i

; expect: -2147483648
; expect: -2147483648
; expect: -3
; expect: -2147483648
; expect: -2147483648
; expect: -3
