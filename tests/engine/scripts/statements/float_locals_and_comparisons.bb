; Two float locals combined, and a local plus or minus a local times a constant or a third local, as values and
; stored; every comparison of ints and of floats (NaN on either side included) as a value and as a condition, with
; constants and with float locals as arguments.
Function floatOrder$(a#, b#)
    Local s$ = "" + (a = b) + (a <> b) + (a > b) + (a >= b) + (a < b) + (a <= b) + " "
    If a = b Then s = s + "="
    If a <> b Then s = s + "!"
    If a > b Then s = s + ">"
    If a >= b Then s = s + "g"
    If a < b Then s = s + "<"
    If a <= b Then s = s + "l"
    Return s
End Function

Function intOrder$(a%, b%)
    Local s$ = "" + (a = b) + (a <> b) + (a > b) + (a >= b) + (a < b) + (a <= b) + " "
    If a = b Then s = s + "="
    If a <> b Then s = s + "!"
    If a > b Then s = s + ">"
    If a >= b Then s = s + "g"
    If a < b Then s = s + "<"
    If a <= b Then s = s + "l"
    Return s
End Function

Local x# = 1.5, y# = 0.25, z#, w#, zero#, nan#
Print "" + (x + y) + " " + (x - y) + " " + (x * y) + " " + (x / y) + " " + (x / zero)
z = x + y
w = y - x
Print "" + z + " " + w
z = x + y * 4.0
w = x - y * 4.0
Print "" + z + " " + w + " " + (w + z * 0.5) + " " + (w - z * 2.0)
Local k# = 3.0
z = x + y * k
w = x - y * k
Print "" + z + " " + w + " " + (w + z * k) + " " + (w - z * y)
nan = zero / zero
Print floatOrder(1.0, 2.0) + " | " + floatOrder(2.0, 2.0) + " | " + floatOrder(3.0, 2.0)
Print floatOrder(nan, 2.0) + " | " + floatOrder(2.0, nan) + " | " + floatOrder(nan, nan)
Print floatOrder(x, y) + " | " + floatOrder(y, x) + " | " + floatOrder(x, x)
Print intOrder(-5, 3) + " | " + intOrder(3, 3) + " | " + intOrder(2147483647, -2147483647 - 1)

; expect: 1.75 1.25 0.375 6 Infinity
; expect: 1.75 -1.25
; expect: 2.5 0.5 1.75 -4.5
; expect: 2.25 0.75 7.5 0.1875
; expect: 010011 !<l | 100101 =gl | 011100 !>g
; expect: 100011 =<l | 100011 =<l | 100011 =<l
; expect: 011100 !>g | 010011 !<l | 100101 =gl
; expect: 010011 !<l | 100101 =gl | 011100 !>g
