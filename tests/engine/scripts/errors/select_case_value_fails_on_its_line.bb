; A Case whose value fails, tested after Cases of constants that run as one step, fails on its own line: the Cases
; written after it have been tested, those before it have not.
Dim a%(3)
Function pick$(n%)
    Select n
    Case 1
        Return "one"
    Case a(n)
        Return "element"
    Case 2
        Return "two"
    Case 3
        Return "three"
    End Select
    Return "none"
End Function

Print pick(3) + " " + pick(1) + " " + pick(0)
Print pick(9)

; expect: three one element
; expect error 10: Line 8 of file '<string>': Index #1 out of bound, found 9 but should be in [0..3]
