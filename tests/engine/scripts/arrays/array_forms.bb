; The array forms: Global g[n] and Dim (again, with fresh elements), arrays of each element type, array fields
; (made with each object, inherited with the class), element access through paths, and ArraySize of each.
Global g%[3]
Global names$[1, 1]
Dim scores#(2)

Type Board
    Field cells%[2, 1]
    Field tags$[2]
    Field link.Board
End Type

For i = 0 To 3
    g[i] = i * i
Next
names[1, 0] = "b"
names[0, 1] = "c"
scores(2) = 1.5
Print g[3] + " " + names[1, 0] + names[0, 1] + " " + scores(2)
Dim scores#(4)
Print ArraySize(scores) + " " + scores(2) + " " + ArraySize(names, 1)

Local b.Board = New Board
b\cells[2, 1] = 7
b\tags[0] = "x"
b\link = New Board
b\link\cells[0, 0] = 9
b\link\tags[2] = "y"
Print b\cells[2, 1] + " " + b\link\cells[0, 0] + " " + b\cells[0, 0] + " " + b\tags[0] + b\link\tags[2] + b\link\tags[0] + "."
Print ArraySize(b\cells, 0) + " x " + ArraySize(b\cells, 1)

; expect: 9 bc 1.5
; expect: 5 0 2
; expect: 7 9 0 xy.
; expect: 3 x 2
