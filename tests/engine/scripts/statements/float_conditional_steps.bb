; A float local compared with a constant whose Then sets a local to a local plus or minus a constant: every
; comparison on every outcome (NaN included) with the Then run or passed, on one line and over three; the local set,
; the one read and the one compared the same or not; a Then of another shape, and an Else, beside it.
Function steps$(a#)
    Local w#, s$
    w = 0.0
    If a = 2.0 Then w = w + 1.0
    If a <> 2.0 Then w = w + 2.0
    If a > 2.0 Then w = w + 4.0
    If a >= 2.0 Then w = w + 8.0
    If a < 2.0 Then w = w - 16.0
    If a <= 2.0 Then
        w = w - 32.0
    EndIf
    s = s + w
    If a > 2.0 Then a = a - 15.0
    If a < 2.0 Then w = a + 0.5
    s = s + " " + a + " " + w
    If a >= 2.0 Then w = w * 3.0
    If a <= 2.0 Then w = w + 1.0 Else w = w - 1.0
    Return s + " " + w
End Function

Local zero#
Print steps(1.0)
Print steps(2.0)
Print steps(20.0)
Print steps(zero / zero)

; expect: -46 1 1.5 2.5
; expect: -23 2 -23 -68
; expect: 14 5 14 41
; expect: -47 NaN NaN NaN
