; Text equality and inequality by every form a comparison takes (a constant, two locals, a global array element
; against a local, two elements, function results, a global, a field; as a value and as a condition), over pairs
; that are equal or differ only at the first, a middle or the last byte, or in length after an equal start: empty,
; one to three bytes, four to seven, eight to sixteen (where the compare's words overlap or meet), and longer texts.
Type Pair
    Field t$
End Type

Dim w$(1)
Global g$
Global p.Pair = New Pair

Function made$(t$)
    Return t + ""
End Function

; "=" as a value, "<>" as a value, "=" as a condition, "<>" as a condition, each form, as 0 or 1 per form.
Function row$(a$, b$)
    Local r$, same%
    w(0) = a
    w(1) = b
    r = "" + (a = b) + (a <> b)
    If a = b Then r = r + "1" Else r = r + "0"
    If a <> b Then r = r + "1" Else r = r + "0"
    r = r + (w(0) = b) + (w(0) <> b) + (w(0) = w(1)) + (w(0) <> w(1)) + (made(a) = made(b)) + (made(a) <> b)
    If w(0) = b Then r = r + "1" Else r = r + "0"
    If w(0) <> b Then r = r + "1" Else r = r + "0"
    If w(0) = w(1) Then r = r + "1" Else r = r + "0"
    g = a
    p\t = a
    r = r + (g = b) + (p\t <> b) + (b = p\t)
    If p\t = b Then r = r + "1" Else r = r + "0"
    Return r
End Function

; Each pair gives 1 when every form agrees that the texts are equal, 0 when every form agrees they differ, and the
; row of forms when they disagree.
Function verdict$(a$, b$)
    Local r$ = row(a, b)
    If r = "10101010101011011" Then Return "1"
    If r = "01010101010100100" Then Return "0"
    Return "[" + r + "]"
End Function

Function sweep$()
    Local r$
    r = r + verdict("", "") + verdict("", "a") + verdict("a", "") + verdict("a", "a") + verdict("a", "b") + " "
    r = r + verdict("ab", "ab") + verdict("ab", "ax") + verdict("ab", "xb") + verdict("abc", "abc")
    r = r + verdict("abc", "axc") + verdict("abc", "abx") + verdict("abc", "ab") + " "
    r = r + verdict("abcd", "abcd") + verdict("abcd", "xbcd") + verdict("abcd", "abcx") + verdict("abcde", "abXde")
    r = r + verdict("item123", "item123") + verdict("item123", "item124") + verdict("item123", "item923")
    r = r + verdict("item123", "Item123") + verdict("item12", "item123") + " "
    r = r + verdict("abcdefgh", "abcdefgh") + verdict("abcdefgh", "abcdefgX") + verdict("abcdefgh", "Xbcdefgh")
    r = r + verdict("abcdefghi", "abcdefghi") + verdict("abcdefghi", "abcdXfghi") + verdict("abcdefghi", "abcdefgh")
    r = r + verdict("0123456789abcdef", "0123456789abcdef") + verdict("0123456789abcdef", "0123456X89abcdef")
    r = r + verdict("0123456789abcdef", "0123456789abcdeX") + verdict("0123456789abcdef", "X123456789abcdef") + " "
    r = r + verdict("0123456789abcdefg", "0123456789abcdefg") + verdict("0123456789abcdefg", "0123456789abcdefX")
    r = r + verdict("0123456789abcdefg", "01234567X9abcdefg") + verdict("0123456789abcdefg", "0123456789abcdef")
    Local long$ = "the quick brown fox jumps over the lazy dog, twice over"
    r = r + verdict(long, made(long)) + verdict(long, "the quick brown fox jumps over the lazy cog, twice over")
    r = r + verdict(long, long + "!")
    Return r
End Function

Print sweep()

; expect: 10010 1001000 100010000 1001001000 1000100
