; For Each fetches the next object before its body runs, so the body may delete the object it stands on; the next
; one is then still on the list.
Type Item
    Field id%
End Type

For i = 1 To 6
    item.Item = New Item
    item\id = i
Next
For item = Each Item
    If item\id Mod 2 = 0 Then Delete item
Next
For item = Each Item
    Print item\id
Next
For item = Each Item
    Delete item
Next
Print First Item = Null

; expect: 1
; expect: 3
; expect: 5
; expect: 1
