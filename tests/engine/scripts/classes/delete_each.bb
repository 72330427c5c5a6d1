; Delete Each deletes every object of its class in list order, running each Delete method once; objects of other
; classes stay.
Type Task
    Field name$
    Method Delete()
        Print "done " + name
    End Method
End Type

Type Note
    Field text$
End Type

Delete Each Task
For i = 1 To 3
    t.Task = New Task
    t\name = "t" + i
Next
n.Note = New Note
n\text = "kept"
Insert Last Task Before First Task
Delete Each Task
Local note.Note = First Note
Print (First Task = Null) + " " + note\text
Delete Each Note
Print First Note = Null

; expect: done t3
; expect: done t1
; expect: done t2
; expect: 1 kept
; expect: 1
