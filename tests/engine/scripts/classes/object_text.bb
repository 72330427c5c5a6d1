; Str of an object is the text of its fields; an object met again is <Root>, a deleted one <Null>, one deeper than
; seven levels <...>; ToString gives the same text unless the class has its own ToString.
Type Values
    Field i%, f#, s$
End Type

Type Chain
    Field n%
    Field link.Chain
End Type

Type Empty
End Type

Type Named
    Field n%
    Method ToString$()
        Return "Named " + n
    End Method
End Type

Local v.Values = New Values
v\i = 1
v\f = 2.5
v\s = "a"
Print Str v
Print v\ToString()

Local c.Chain = New Chain
c\n = 1
c\link = c
Print Str c

Local tail.Chain = New Chain
tail\n = 2
c\link = tail
Delete tail
Print Str c

Local top.Chain = New Chain
Local at.Chain = top
For level = 1 To 8
    at\n = level
    at\link = New Chain
    at = at\link
Next
Print Str top
Print Str New Empty

Local named.Named = New Named
named\n = 7
Print named\ToString()
Print Str named

; expect: [1,2.500000,"a"]
; expect: [1,2.500000,"a"]
; expect: [1,<Root>]
; expect: [1,<Null>]
; expect: [1,[2,[3,[4,[5,[6,[7,<...>]]]]]]]
; expect: []
; expect: Named 7
; expect: [7]
