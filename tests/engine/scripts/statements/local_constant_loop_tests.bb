; Each comparison of a float or int local with a constant as a loop's entry test (a jump when it fails) and as
; its back edge (a jump when it holds), on every outcome (NaN on either side included): the passes of a loop entered
; with a whose back edge sees b tell both, 0 when a fails, 1 when a holds and b fails, 2 when both hold.
Function floatPasses$(a#, b#)
    Local v#, n%, s$
    v = a
    n = 0
    While v = 2.0
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v <> 2.0
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v > 2.0
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v >= 2.0
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v < 2.0
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v <= 2.0
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    Return s
End Function

Function intPasses$(a%, b%)
    Local v%, n%, s$
    v = a
    n = 0
    While v = 2
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v <> 2
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v > 2
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v >= 2
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v < 2
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    v = a
    n = 0
    While v <= 2
        n = n + 1
        If n = 2 Then Exit
        v = b
    Wend
    s = s + n
    Return s
End Function

Dim f#(3)
Local i%, j%, zero#, line$
f(0) = 1.0
f(1) = 2.0
f(2) = 3.0
f(3) = zero / zero
For i = 0 To 3
    line = floatPasses(f(i), f(0))
    For j = 1 To 3
        line = line + " " + floatPasses(f(i), f(j))
    Next
    Print line
Next
For i = 1 To 3
    line = intPasses(i, 1)
    For j = 2 To 3
        line = line + " " + intPasses(i, j)
    Next
    Print line
Next

; expect: 020022 010012 020011 010022
; expect: 100102 200202 100201 200102
; expect: 021100 011200 022200 011100
; expect: 100022 200012 100011 200022
; expect: 020022 010012 020011
; expect: 100102 200202 100201
; expect: 021100 011200 022200
