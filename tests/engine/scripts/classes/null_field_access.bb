; Reading a field of Null ends the run with "Object does not exist".
Type Point
    Field x%
End Type

Local p.Point
Print "before"
Print p\x
Print "after"

; expect: before
; expect error 11: Line 8 of file '<string>': Object does not exist
