; An element of a text array compared with a local text, and with another element, by each operator, as a value and
; as a condition: texts that share a prefix and differ in the last byte, differ in length, are equal, or are empty. A
; condition on an index outside the array fails as the element's read does.
Dim w$(4)
w(0) = "item12"
w(1) = "item13"
w(2) = "item1"
w(3) = ""
w(4) = "item12"

Function row$(j%, key$)
    Local r$ = (w(j) = key) + "" + (w(j) <> key) + (w(j) < key) + (w(j) <= key) + (w(j) > key) + (w(j) >= key)
    If w(j) = key Then r = r + " same"
    If w(j) < key Then r = r + " below"
    Return r
End Function

Function firstOf%(key$)
    Local j%
    For j = 0 To 4
        If w(j) = key Then Return j
    Next
    Return -1
End Function

Function lastOther%(key$)
    Local j%, found% = -1
    For j = 0 To 4
        If w(j) <> key Then found = j
    Next
    Return found
End Function

Function foundAt%(j%, key$)
    If w(j) = key Then Return 1
    Return 0
End Function

Function pairRow$(i%, j%)
    Local r$ = "" + (w(i) = w(j)) + (w(i) <> w(j)) + (w(i) < w(j)) + (w(i) <= w(j)) + (w(i) > w(j)) + (w(i) >= w(j))
    If w(i) = w(j) Then r = r + " same"
    If w(i) < w(j) Then r = r + " below"
    Return r
End Function

Print row(0, "item12") + "|" + row(1, "item12") + "|" + row(2, "item12") + "|" + row(3, "item12") + "|" + row(3, "")
Print "" + firstOf("item12") + " " + firstOf("item1") + " " + firstOf("") + " " + firstOf("item2")

Print "" + lastOther("item12") + " " + lastOther("") + " " + foundAt(4, "item12") + foundAt(2, "item12")
Print pairRow(0, 1) + "|" + pairRow(0, 4) + "|" + pairRow(1, 2) + "|" + pairRow(3, 2) + "|" + pairRow(2, 2)
Print "" + foundAt(5, "item12")

; expect: 100101 same|010011|011100 below|011100 below|100101 same
; expect: 0 2 3 -1
; expect: 3 4 10
; expect: 011100 below|100101 same|010011|011100 below|100101 same
; expect error 10: Line 35 of file '<string>': Index #1 out of bound, found 5 but should be in [0..4]
