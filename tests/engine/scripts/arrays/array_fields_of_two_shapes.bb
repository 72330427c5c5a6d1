; options: !classes
; Array fields of unrelated classes may share a field's place with different dimension counts: each object's field
; is read and written with its own class's shape.
Type Row
    Field cells%[3]
End Type

Type Grid
    Field cells%[2, 2]
    Field names$[1]
End Type

Type Board Extends Grid
End Type

Local r.Row = New Row
Local g.Grid = New Grid
Local b.Grid = New Board
r\cells[3] = 4
g\cells[2, 1] = 21
b\cells[1, 2] = 12
b\names[1] = "b"
Print r\cells[3] + " " + g\cells[2, 1] + " " + b\cells[1, 2] + " " + b\names[1] + " " + ArraySize(r\cells) + ArraySize(b\cells, 1)

; expect: 4 21 12 b 43
