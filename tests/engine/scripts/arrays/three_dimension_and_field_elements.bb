; Elements of three-dimensional arrays and of array fields of two and three dimensions, of ints, floats and texts,
; read and written at local and computed indexes up to the last index of each dimension, and read and stored back.
Type Board
    Field cells%[2, 3]
    Field marks#[1, 1, 1]
    Field names$[1, 2]
End Type

Dim cube%(1, 2, 3), words$(1, 1, 1)
Local i%, j%, k%, b.Board = New Board

For k = 0 To 3
    For j = 0 To 2
        For i = 0 To 1
            cube(i, j, k) = i + j * 10 + k * 100
        Next
    Next
Next
For k = 1 To 3
    For j = 0 To 2
        For i = 0 To 1
            cube(i, j, k) = cube(i, j, k) + cube(i, j, k - 1)
        Next
    Next
Next
Print "" + cube(1, 2, 3) + " " + cube(0, 0, 3) + " " + cube(1, 0, 0) + " " + cube(0, 2, 1)

For k = 0 To 1
    For j = 0 To 1
        For i = 0 To 1
            words(i, j, k) = "w" + i + j + k
        Next
    Next
Next
i = 1
k = 1
words(i, 0, k) = words(i, 0, k) + "?"
Print words(1, 1, 1) + words(0, 0, 0) + words(1, 0, 1) + words(0, 1, 0)

For i = 0 To 2
    For j = 0 To 3
        b\cells[i, j] = i * j
        b\cells[i, j] = b\cells[i, j] + i + j
    Next
Next
b\marks[1, 0, 1] = 0.5
i = 1
b\marks[i, 0, k] = b\marks[i, 0, k] * 3.0
b\names[1, 2] = "n"
b\names[i, 2] = b\names[i, 2] + b\names[0, 0] + "m"
Print "" + b\cells[2, 3] + " " + b\cells[1, 2] + " " + b\marks[1, 0, 1] + " " + b\marks[0, 0, 0] + " " + b\names[1, 2]

; expect: 684 600 1 140
; expect: w111w000w101?w010
; expect: 11 5 1.5 0 nm
