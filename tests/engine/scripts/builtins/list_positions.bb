; List positions: 0 and up count from the front, negative indexes from the back (-1 the last); reading or removing
; beyond either end finds nothing, inserting beyond either end appends.
Type Item
    Field name$
End Type

Global list% = CreateList()

Function Add(name$, index%)
    Local item.Item = New Item
    item\name = name
    InsertListElement list, index, item
End Function

Function At$(index%)
    Local item.Item = GetListElement(list, index) As Item
    If item = Null Then Return "-"
    Return item\name
End Function

Function Show$()
    Local text$ = "", i%
    For i = 0 To GetListSize(list) - 1
        text = text + At(i)
    Next
    Return text
End Function

Add "x", 0
Add "y", 1
Add "z", 5
Print Show() + " " + At(0) + At(1) + At(2) + " " + At(-1) + At(-2) + " " + At(-3) + At(3) + At(7)
Add "w", -1
Print Show()
Add "v", -3
Print Show()
Add "u", -9
Print Show()
Add "t", 0
Print Show()
RemoveListElement list, -1
RemoveListElement list, 1
RemoveListElement list, 40
RemoveListElement list, -6
Print Show() + " " + GetListSize(list)
EraseList list
Print "erased " + GetListSize(list) + " " + At(0)

; expect: xyz xyz zy ---
; expect: xyzw
; expect: xyvzw
; expect: xyvzwu
; expect: txyvzwu
; expect: tyvzw 5
; expect: erased 0 -
