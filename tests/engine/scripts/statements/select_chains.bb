; Select over int, float and text selectors, its Cases against constants, locals, globals and expressions mixed:
; the Cases are tested from the last written back to the first, up to the first that holds (an expression's Case is
; evaluated only when its turn comes), a Case with no body ends the Select, and Default runs when none holds. The
; float Case holds as "=" does, for a NaN on either side. Nested, in a loop, and left by Exit.
Global limit% = 7, gFloat# = 2.5, gText$ = "gamma", trace$

Function seen%(n%)
    trace = trace + " " + n
    Return n
End Function

Function ints$(n%)
    Local three% = 3, r$ = "none"
    Select n
    Case 1
        r = "one"
    Case 2
    Case three
        r = "three"
    Case limit
        r = "limit"
    Case seen(5)
        r = "five"
    Case 1
        r = "one again"
    Case -2147483647
        r = "min"
    Default
        r = "other"
    End Select
    Return r
End Function

Function repeated$(n%)
    Select n
    Case 1
        Return "first one"
    Case 2
        Return "two"
    Case 1
        Return "later one"
    End Select
    Return "none"
End Function

Function floats$(x#)
    Local half# = 0.5
    Select x
    Case 1.5
        Return "1.5"
    Case half
        Return "half"
    Case gFloat
        Return "global"
    Case 4
        Return "four"
    Case 0.0
        Return "zero"
    End Select
    Return "none"
End Function

Function nanCase$(x#)
    Local zero#, nan#
    nan = zero / zero
    Select x
    Case 1.0
        Return "one"
    Case nan
        Return "nan"
    Case 2.0
        Return "two"
    End Select
    Return "none"
End Function

Function texts$(s$)
    Local key$ = "beta"
    Select s
    Case "alpha"
        Return "A"
    Case key
        Return "B"
    Case gText
        Return "G"
    Case ""
        Return "empty"
    Case "a text of more than sixteen bytes"
        Return "long"
    Case "alphA"
        Return "A2"
    Case "a" + "lp" + "ha"
        Return "joined"
    Default
        Return "other " + s
    End Select
End Function

Function nested$(a%, b$)
    Local r$
    Select a
    Case 1
        r = "1"
        Select b
        Case "x"
            r = r + "x"
        Case "y"
            r = r + "y"
        Default
            r = r + "?"
        End Select
        r = r + a
    Case 2
        r = "2"
    Default
        r = "d"
    End Select
    Return r + a
End Function

Local i%, s$
Print ints(1) + " " + ints(2) + " " + ints(3) + " " + ints(7) + " " + ints(-2147483647) + " " + trace
trace = ""
Print ints(5) + " " + ints(0) + trace
Print repeated(1) + " " + repeated(2) + " " + repeated(3)
Local zero#, negativeZero# = -0.0
Print floats(1.5) + " " + floats(0.5) + " " + floats(2.5) + " " + floats(negativeZero) + " " + floats(3) + " " + floats(4) + " " + floats(zero / zero)
Print nanCase(1.0) + " " + nanCase(2.0) + " " + nanCase(3.0)
gText = "delta"
Print texts("alpha") + " " + texts("beta") + " " + texts("delta") + " " + texts("") + " " + texts("a text of more than sixteen bytes") + " " + texts("alphA") + " " + texts("a text of more than sixteen byteS") + " " + texts("gamma")
Print nested(1, "x") + " " + nested(1, "y") + " " + nested(1, "z") + " " + nested(2, "x") + " " + nested(3, "x")
For i = 0 To 9
    Select i Mod 4
    Case 0
        s = s + "a"
    Case 1
        s = s + "b"
    Case 3
        If i > 5 Then Exit
        s = s + "d"
    Default
        s = s + "-"
    End Select
Next
Print s + " " + i

; expect: one again none three limit min  5 5 5
; expect: five other 5 5
; expect: later one two none
; expect: 1.5 half global zero none four zero
; expect: nan two nan
; expect: joined B G empty long A2 other a text of more than sixteen byteS other gamma
; expect: 1x11 1y11 1?11 22 d3
; expect: ab-dab- 7
