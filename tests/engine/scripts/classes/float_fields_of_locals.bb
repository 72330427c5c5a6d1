; Float fields of objects in local variables: read, combined with fields of the same object and of another, with
; constants, as conditions (a NaN field too) and stored, in functions that walk the objects with For Each.
Type Mover
    Field x#, y#, vx#, vy#
    Field id%
End Type

Type Pair
    Field p#, q#
End Type

Function stepAll()
    Local m.Mover
    For m = Each Mover
        m\x = m\x + m\vx
        m\y = m\y - m\vy
        If m\x > 4.0 Then m\x = m\x - 4.0
        If m\y <= 0.0 Then m\y = m\y + 8.0
    Next
End Function

Function mix$(a.Pair, b.Pair)
    a\p = a\p * b\q
    a\q = b\p / a\q
    Local s$ = "" + (a\p + b\p) + " " + (a\p - b\q) + " " + (b\q * a\q) + " " + (b\p / a\q)
    s = s + " " + (a\p - 0.5) + " " + (a\q + 0.25) + " " + (b\p * 0.5) + " " + (b\p / 8.0)
    If a\p >= 1.5 Then s = s + " ge"
    If a\p < 1.5 Then s = s + " lt"
    Local zero#
    b\q = b\q / zero - b\q / zero
    If b\q <= 1.0 Then s = s + " nan<="
    If b\q > 1.0 Then s = s + " nan>"
    Return s
End Function

Local i%, m.Mover
For i = 1 To 3
    m = New Mover
    m\id = i
    m\x = i
    m\vx = 1.5
    m\y = i * 2
    m\vy = 2.5
Next
For i = 1 To 3
    stepAll()
Next
For m = Each Mover
    Print "" + m\id + ": " + m\x + " " + m\y
Next

Local a.Pair = New Pair, b.Pair = New Pair
a\p = 3.0
a\q = 4.0
b\p = 6.0
b\q = 0.5
Print mix(a, b)

; expect: 1: 1.5 2.5
; expect: 2: 2.5 4.5
; expect: 3: 3.5 6.5
; expect: 7.5 1 0.75 4 1 1.75 3 0.75 ge nan<=
