; For ... EachIn walks what the collection's GetEnumerator method gives, with MoveNext and GetItem, and deletes the
; enumerator when the loop ends.
Type Range
    Field low%, high%
    Method GetEnumerator.Walk()
        Local walk.Walk = New Walk
        walk\at = low - 1
        walk\high = high
        Return walk
    End Method
End Type

Type Walk
    Field at%, high%
    Method MoveNext%()
        at = at + 1
        Return at <= high
    End Method
    Method GetItem%()
        Return at * at
    End Method
End Type

Local r.Range = New Range
r\low = 2
r\high = 4
Local squares$ = ""
For n = EachIn r
    squares = squares + n + " "
Next
Print squares
Print First Walk = Null

; expect: 4 9 16 
; expect: 1
