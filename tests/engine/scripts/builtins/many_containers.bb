; Thousands of containers of each kind at once: each is found by its id among all the others and holds only its own,
; ids go on counting after deletions, a deleted id gives the quiet answers of an id never given out, and so do 0 and
; negative ids; the same after most of them are gone and many more are made.
Type Item
    Field n%
End Type

Function Holds%(id%)
    Local item.Item = GetListElement(id, 0) As Item
    If item = Null Then Return 0
    If item\n <> id Or GetListSize(id) <> 1 Or GetBagSize(id) <> 1 Or BagContains(id, item) = 0 Then Return 0
    Local found.Item = GetDicElement(id, "k" + id) As Item
    If GetDictionarySize(id) <> 1 Or found <> item Then Return 0
    Return 1
End Function

Function Quiet%(id%)
    Local item.Item = New Item
    InsertListElement id, 0, item
    AddBagElement id, item
    AddDicElement id, "k" + id, item
    EraseList id
    Delete item
    If GetListSize(id) <> 0 Or GetListElement(id, 0) <> Null Or GetBagSize(id) <> 0 Then Return 0
    If GetDictionarySize(id) <> 0 Or GetDicElement(id, "k" + id) <> Null Then Return 0
    Return 1
End Function

Function Make%()
    Local item.Item = New Item, id% = CreateList()
    If CreateBag() <> id Or CreateDictionary() <> id Then Return 0
    item\n = id
    InsertListElement id, -1, item
    AddBagElement id, item
    AddDicElement id, "k" + id, item
    Return id
End Function

Local i%, held%, quiet%, newest%
For i = 1 To 5000
    newest = Make()
Next
For i = 1 To 5000
    If i Mod 10 <> 0 Then
        DeleteList i
        DeleteBag i
        DeleteDictionary i
    EndIf
Next
For i = 1 To 5000
    If i Mod 10 = 0 Then held = held + Holds(i) Else quiet = quiet + Quiet(i)
Next
Print "first " + newest + " " + held + " " + quiet + " " + Quiet(0) + " " + Quiet(-1) + " " + Quiet(5001)

For i = 1 To 3000
    newest = Make()
Next
held = 0
quiet = 0
For i = 1 To 8000
    If i Mod 10 = 0 Or i > 5000 Then held = held + Holds(i) Else quiet = quiet + Quiet(i)
Next
Print "then " + newest + " " + held + " " + quiet + " " + Quiet(8001)

; expect: first 5000 500 4500 1 1 1
; expect: then 8000 3500 4500 1
