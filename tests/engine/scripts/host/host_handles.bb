; A host object's handle stays an integer handle through the script's own fields, globals, arrays and calls, and in
; a module saved and loaded again: the host gets back the very handle it handed out.
Type Holder
    Field box.Box, n%
End Type

Global kept.Box
Dim boxes.Box(2)

Function Pass.Box(b.Box)
    Return b
End Function

Local h.Holder = New Holder
h\box = Wrap(6)
boxes(1) = Pass(h\box)
kept = boxes(1)
Print "scaled " + kept\Scaled(7)
Print Str h
Print (boxes(0) = Null) + " " + (kept = h\box) + " " + (Pass(Null) = Null)

; expect: scaled 42
; expect: [#6,0]
; expect: 1 1 1
