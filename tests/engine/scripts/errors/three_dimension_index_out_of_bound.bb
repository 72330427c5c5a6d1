; An element of a three-dimensional array stored and read at three local indexes: an index past its dimension ends
; the run on the line that reads it, naming the last index outside its dimension.
Dim f#(1, 2, 3)

Function at#(i%, j%, k%)
    Return f(i, j, k)
End Function

Local i% = 1, j% = 2, k% = 3
f(i, j, k) = 1.5
Print at(1, 2, 3) + " " + at(0, 0, 0)
Print at(2, 3, 3)
Print "not reached"

; expect: 1.5 0
; expect error 10: Line 6 of file '<string>': Index #2 out of bound, found 3 but should be in [0..2]
