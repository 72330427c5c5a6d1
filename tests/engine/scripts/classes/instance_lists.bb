; Every object joins the end of its class's list; Insert moves it within the list, and For Each, First, Last,
; Before and After follow the list's order.
Type Item
    Field id%
End Type

Function Make.Item(id%)
    Local item.Item = New Item
    item\id = id
    Return item
End Function

Function Show()
    Local line$ = ""
    For item.Item = Each Item
        line = line + item\id + " "
    Next
    Print line
End Function

Local a.Item = Make(1), b.Item = Make(2), c.Item = Make(3), d.Item = Make(4)
Show()
Insert d Before a
Show()
Insert a After c
Show()
Insert b After d
Show()
Insert c Before c
Insert a After a
Show()
Local front.Item = First Item, back.Item = Last Item, later.Item = After b, earlier.Item = Before b
Print "first " + front\id + ", last " + back\id
Print "after b " + later\id + ", before b " + earlier\id
Print (Before front = Null) + " " + (After back = Null)

; expect: 1 2 3 4 
; expect: 4 1 2 3 
; expect: 4 2 3 1 
; expect: 4 2 3 1 
; expect: 4 2 3 1 
; expect: first 4, last 1
; expect: after b 3, before b 4
; expect: 1 1
