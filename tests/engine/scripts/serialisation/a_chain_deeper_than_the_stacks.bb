; options: !classes
; A chain of objects nested far deeper than a value stack has cells goes to a stream and comes back whole.
Type Link
    Field n%
    Field nxt.Link
End Type

Local head.Link = Null
Local l.Link
For i = 1 To 6000
    l = New Link
    l\n = i
    l\nxt = head
    head = l
Next
Print WriteObject("chain", head)
Local back.Link = (ReadObject("chain") As Link)
Local count% = 0
Local sum% = 0
While back <> Null
    count = count + 1
    sum = sum + back\n
    back = back\nxt
Wend
Print count + " " + sum

; expect: 1
; expect: 6000 18003000
