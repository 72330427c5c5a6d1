; Fields start at 0, 0.0, the empty text and Null; object fields link objects; a field of a host type holds the
; host's handle.
Type Part
    Field count%, weight#, label$
    Field link.Part
    Field box.Box
End Type

Local p.Part = New Part
Print p\count + " " + p\weight + " [" + p\label + "] " + (p\link = Null) + " " + (p\box = Null)
p\link = New Part
p\link\label = "second"
p\link\link = p
p\box = Wrap(5)
p\count = p\box\Scaled(3)
p\weight = p\count / 2.0
Print p\link\link\link\label + " " + p\count + " " + p\weight
Print Str p

; expect: 0 0 [] 1 1
; expect: second 15 7.5
; expect: [15,7.500000,"",[0,0.000000,"second",<Root>,#0],#5]
