; Object handles: one text per object and context, whatever keepAlive says; the text leads back to the object until
; it is released; Null has no handle.
Type Item
    Field name$
End Type

Local a.Item = New Item, b.Item = New Item
a\name = "a"
Local text$ = ObjectToHandle(a, 1)
Print (text = ObjectToHandle(a, 0)) + " " + (text = ObjectToHandle(b, 1)) + " " + (text > "#") + " " + (text < "$")
Local back.Item = ObjectFromHandle(text) As Item
Print back\name + " " + (back = a)
Print "null " + (ObjectToHandle(Null, 1) = "") + " " + (ObjectFromHandle("") = Null) + " " + (ObjectFromHandle("#0") = Null)
Print "release " + ReleaseHandle(text) + " " + ReleaseHandle(text) + " " + (ObjectFromHandle(text) = Null)
Print "new text " + (ObjectToHandle(a, 1) <> text)
Delete a
Print "deleted " + (ObjectFromHandle(ObjectToHandle(b, 0)) = b)

; expect: 1 0 1 1
; expect: a 1
; expect: null 1 1 1
; expect: release 1 0 1
; expect: new text 1
; expect: deleted 1
