; An element of a two-dimensional array read at two local indexes: an index past either dimension ends the run on
; the line that reads it, naming the last index outside its dimension.
Dim f#(2, 3)

Function at#(i%, j%)
    Return f(i, j)
End Function

f(2, 3) = 1.5
Print at(2, 3) + " " + at(0, 0)
Print at(3, 4)
Print "not reached"

; expect: 1.5 0
; expect error 10: Line 6 of file '<string>': Index #2 out of bound, found 4 but should be in [0..3]
