; A function with a default parameter, called with and without it.
Function f$(s$, n% = 2)
    Local r$
    While n > 0
        r = r + s
        n = n - 1
    Wend
    Return r
End Function

Print f("ab") + f("c", 3)

; expect: ababccc
