; The built-in containers: ids count from 1 per unit and context and are never reused; bags hold each object once,
; dictionaries map texts (case counts) to objects, also after many keys come and go, and bad ids give quiet
; answers.
Type Item
    Field name$
End Type

Function NameOf$(o.Object)
    Local item.Item = o As Item
    If item = Null Then Return "Null"
    Return item\name
End Function

Function NewItem.Item(name$)
    Local item.Item = New Item
    item\name = name
    Return item
End Function

Print "ids " + CreateBag() + " " + CreateBag() + " " + CreateList() + " " + CreateDictionary()
DeleteBag 1
Print "after delete " + CreateBag()

Local a.Item = NewItem("a"), b.Item = NewItem("b")
AddBagElement 2, a
AddBagElement 2, a
Print "bag " + GetBagSize(2) + " " + BagContains(2, a) + " " + BagContains(2, b)
RemoveBagElement 2, b
Print "bag " + GetBagSize(2)
EraseBag 2
Print "erased " + GetBagSize(2) + " " + BagContains(2, a)

Local d% = CreateDictionary()
AddDicElement d, "a", a
AddDicElement d, "a", b
Print "dic " + NameOf(GetDicElement(d, "a")) + " " + GetDictionarySize(d) + " " + NameOf(GetDicElement(d, "A"))
AddDicElement d, "A", a
RemoveDicElement d, "a"
Print "dic " + GetDictionarySize(d) + " " + NameOf(GetDicElement(d, "a")) + " " + NameOf(GetDicElement(d, "A"))

Local e% = CreateDictionary(), k%
For k = 1 To 300
    AddDicElement e, "k" + k, a
Next
For k = 1 To 300 Step 2
    RemoveDicElement e, "k" + k
Next
AddDicElement e, "k1", b
Print "many " + GetDictionarySize(e) + " " + NameOf(GetDicElement(e, "k1")) + " " + NameOf(GetDicElement(e, "k2")) + " " + NameOf(GetDicElement(e, "k3")) + " " + NameOf(GetDicElement(e, "k"))
EraseDictionary e
AddDicElement e, "k2", b
Print "erased " + GetDictionarySize(e) + " " + NameOf(GetDicElement(e, "k2")) + " " + NameOf(GetDicElement(e, "k4"))

Print "invalid " + GetBagSize(99) + " " + BagContains(99, a) + " " + GetListSize(99) + " " + GetDictionarySize(99)
Print "invalid " + NameOf(GetDicElement(99, "a")) + " " + NameOf(GetListElement(99, 0))
AddBagElement 99, a
DeleteList 99
EraseDictionary 99

; expect: ids 1 2 1 1
; expect: after delete 3
; expect: bag 1 1 0
; expect: bag 1
; expect: erased 0 0
; expect: dic b 1 Null
; expect: dic 1 Null a
; expect: many 151 b a Null Null
; expect: erased 1 b Null
; expect: invalid 0 0 0 0
; expect: invalid Null Null
