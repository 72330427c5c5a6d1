; A For loop stepping down builds its text piece by piece.
Local i%, s$
For i = 10 To 1 Step -3
    s = s + i + ","
Next
Print s

; expect: 10,7,4,1,
