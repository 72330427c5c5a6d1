; An object compared with Null, each way the comparison is used: its truth pushed, taken by an If, by a While's
; entry test and a Repeat's back edge, and joined by And and Or; the object a null local, a live object, a deleted
; one (which reads as Null), a field and an array element, and Null written first. Each group of digits gives one
; object's outcomes: a 1 where the comparison holds, and the passes of the two loops (3 for a test that never ends
; them).
Type Node
    Field link.Node
End Type

Dim held.Node(1)

Function outcomes$(t.Node)
    Local s$, n%, v.Node
    s = s + (t = Null) + (t <> Null) + (Null = t) + (Null <> t)
    If t = Null Then s = s + "1" Else s = s + "0"
    If t <> Null Then s = s + "1" Else s = s + "0"
    v = t
    n = 0
    While v <> Null
        n = n + 1
        If n = 3 Then Exit
        v = Null
    Wend
    s = s + n
    v = t
    n = 0
    Repeat
        n = n + 1
        If n = 3 Then Exit
        If n = 2 Then v = Null
    Until v = Null
    s = s + n
    If t <> Null And 1 Then s = s + "1" Else s = s + "0"
    If 0 Or t = Null Then s = s + "1" Else s = s + "0"
    Return s
End Function

Local live.Node = New Node
Local gone.Node = New Node
Local parent.Node = New Node
parent\link = live
held(1) = gone
Delete gone
Print outcomes(Null) + " " + outcomes(live) + " " + outcomes(held(1)) + " " + outcomes(parent\link)
Print (parent\link = Null) + "" + (parent\link <> Null) + (held(1) = Null) + (held(1) <> Null)

; expect: 1010100101 0101011210 1010100101 0101011210
; expect: 0110
