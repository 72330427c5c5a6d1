; Dim gives each dimension one element more than its size: Dim a(2, 3) has 3 x 4 elements, indexed from 0, and an
; index past a dimension ends the run naming that index.
Dim a(2, 3)
Print ArraySize(a, 0) + " x " + ArraySize(a, 1) + ", first " + ArraySize a
For i = 0 To 2
    For j = 0 To 3
        a(i, j) = i * 10 + j
    Next
Next
Print a(2, 3) + " " + a(1, 0) + " " + a(0, 3)
Print a(3, 0)

; expect: 3 x 4, first 3
; expect: 23 10 3
; expect error 10: Line 11 of file '<string>': Index #1 out of bound, found 3 but should be in [0..2]
