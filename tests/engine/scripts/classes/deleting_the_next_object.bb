; The object For Each has fetched as the next one must stay on the list: when the body deletes it, the loop reaches
; a deleted object and ends the run with "Object does not exist" on its For line.
Type Item
    Field id%
End Type

For i = 1 To 3
    item.Item = New Item
    item\id = i
Next
For item = Each Item
    Print item\id
    Delete Each Item
Next
Print "not reached"

; expect: 1
; expect error 11: Line 11 of file '<string>': Object does not exist
