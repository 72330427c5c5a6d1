Dim a%(5)
Local i%
For i = 0 To 5
    a(i) = i * i
Next
Print "" + a(3) + " " + a(5)

; expect: 9 25
