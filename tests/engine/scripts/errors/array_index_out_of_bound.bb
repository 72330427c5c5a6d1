; A one-dimensional array's index past its last element fails like any other.
Dim a%(3)
Local i% = 4
a(3) = 1
Print "last " + a(3)
a(i) = 2

; expect: last 1
; expect error 10: Line 6 of file '<string>': Index #1 out of bound, found 4 but should be in [0..3]
