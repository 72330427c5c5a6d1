; A text chain onto a local (s = s + a + b) adds its pieces from its left: a piece that reads the variable reads it
; as it was before the assignment, a variable that shares the text or that the chain is stored into instead keeps
; what it had, and numbers of every kind join as they print. The values are printed once they are all made: a
; printed text stays held a while.
Function chains$(p$)
    Local a$, s$ = "ab", b$
    s = s + "x" + s
    a = s + 1 + "y"
    b = s + 2.5 + "z"
    Local t$ = s
    s = s + 3 + "w"
    Print a + " " + b + " " + t + " " + s
    Local i% = 7, f# = 0.25
    s = "no"
    s = s + i + ";" + f + ";" + 8 + ";" + 1.5
    a = "pq"
    a = a + ";" + p + ";" + a
    Local e$
    e = e + 4 + "," + e
    ; More pieces than a look over the chain takes in, the variable read at its end.
    b = "kk"
    b = b + "1" + "2" + "3" + "4" + "5" + "6" + "7" + "8" + "9" + b
    Print s + " " + a + " " + e + " " + b
    ; A parameter shares its text with the caller's variable.
    p = p + "!" + p
    Return p
End Function

Local q$ = "qq"
Print chains(q) + " " + q
Local r$, i%
For i = 1 To 10
    r = r + i + ","
    If i = 3 Then Exit
Next
Print r

; expect: abxab1y abxab2.5z abxab abxab3w
; expect: no7;0.25;8;1.5 pq;qq;pq 4, kk123456789kk
; expect: qq!qq qq
; expect: 1,2,3,
