; Comparisons joined by And and Or in If, While and Until and as values: int and float locals against constants
; (NaN included), a global, and ints whose bitwise And is 0 though neither is.
Global g%

Function digit$(c%)
    Local s$
    If c >= 48 And c <= 57 Then s = "d" Else s = "-"
    If c < 48 Or c > 57 Then s = s + "o" Else s = s + "i"
    Return s + (c >= 48 And c <= 57) + (c = 47 Or c = 58)
End Function

Function unit$(x#)
    Local s$
    If x >= 0.0 And x <= 1.0 Then s = "u" Else s = "-"
    If x < 0.0 Or x > 1.0 Then s = s + "o" Else s = s + "i"
    Return s + (x > 0.0 And x < 1.0) + (x = 0.0 Or x = 1.0)
End Function

Function bits$(a%, b%)
    Local s$
    If a And b Then s = "a" Else s = "-"
    If a Or b Then s = s + "o" Else s = s + "-"
    Return s + " " + (a And b) + " " + (a Or b)
End Function

Function loops$()
    Local i%, n%, s$
    While i < 10 And n < 12
        i = i + 1
        n = n + i
    Wend
    s = "" + i + " " + n
    Repeat
        i = i - 1
    Until i <= 2 Or i > 100
    Return s + " " + i
End Function

Function inRange$()
    If g > 1 And g < 5 Then Return "in"
    Return "out"
End Function

Local zero#
Print digit(47) + " " + digit(48) + " " + digit(57) + " " + digit(58)
Print unit(-0.5) + " " + unit(0.5) + " " + unit(1.0) + " " + unit(zero / zero)
Print bits(2, 1) + " | " + bits(6, 3) + " | " + bits(0, 0)
Print loops()
g = 3
Print inRange()
g = 5
Print inRange()

; expect: -o01 di10 di10 -o01
; expect: -o00 ui10 ui01 -o01
; expect: -o 0 3 | ao 2 7 | -- 0 0
; expect: 5 15 2
; expect: in
; expect: out
