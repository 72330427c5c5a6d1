; ArraySize names a dimension from 0; one past the last ends the run.
Global g#[4, 2]
Print ArraySize(g, 1)
Print ArraySize(g, 2)

; expect: 3
; expect error 1: Line 4 of file '<string>': Array index out of bound
