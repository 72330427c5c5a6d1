; A negative index of a one-dimensional text array fails when it is read.
Dim t$(2)
Local i% = -1
Print "first " + t(0)
Print t(i)

; expect: first 
; expect error 10: Line 5 of file '<string>': Index #1 out of bound, found -1 but should be in [0..2]
