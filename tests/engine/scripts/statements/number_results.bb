; Int and float results of functions with parameters and locals of both kinds, taken by callers that have locals of
; their own and hand one call's result to the next call.
Function scaled#(x#, k%)
    Local unused#, n%
    Return x * k
End Function

Function lerp#(a#, b#, t#)
    Return a + (b - a) * t
End Function

Function blend#(a#, b#, k%)
    Local mid# = lerp(a, scaled(b, k), 0.25)
    Return mid + scaled(a, k - 1)
End Function

Function total%(a%, b%, c#)
    Local d% = a * 10
    If c > 3.0 Then d = d + 1
    Return d + b
End Function

Function mixed%(k%)
    Local x# = 0.5, y# = 1.5
    Return total(k, total(1, 2, x + y), blend(x, y, k))
End Function

Local a# = 2.0, b# = 0.5
Print "" + blend(a, b, 3) + " " + scaled(blend(b, a, 2), 2) + " " + mixed(4) + " " + a + " " + b

; expect: 5.875 3.75 53 2 0.5
