; A function appends to a global text.
Global g$
Function add(t$)
    g = g + t
End Function

add "a"
add "b"
Print g

; expect: ab
