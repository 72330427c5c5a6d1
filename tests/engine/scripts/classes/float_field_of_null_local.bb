; A float field of Null or of a deleted object, read or stored beside fields of a live one in one statement, ends
; the run with "Object does not exist" on that statement's line.
Type Pair
    Field p#, q#
End Type

Function sum#(a.Pair, b.Pair)
    Return a\p + b\q
End Function

Function moved#(a.Pair, b.Pair)
    a\p = b\p + b\q
    Return a\p
End Function

Local live.Pair = New Pair, gone.Pair = New Pair
live\p = 2.0
live\q = 0.5
Print sum(live, live)
Print moved(live, live)
Delete gone
Print moved(gone, live)
Print "not reached"

; expect: 2.5
; expect: 2.5
; expect error 11: Line 12 of file '<string>': Object does not exist
