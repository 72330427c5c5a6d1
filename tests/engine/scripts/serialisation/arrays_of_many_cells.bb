; options: !classes
; Arrays of more cells than a read first makes room for come back whole, for every element class and with two
; dimensions: the read grows each array as its cells arrive.
Type Bulk
    Field id%
    Field ints%[199], reals#[9, 19], texts$[149], items.Bulk[99]
End Type

Local b.Bulk = New Bulk
For i = 0 To 199
    b\ints[i] = i * 3
Next
For x = 0 To 9
    For y = 0 To 19
        b\reals[x, y] = x + y * 0.5
    Next
Next
For i = 0 To 149
    b\texts[i] = "t" + i
Next
For i = 0 To 99
    Local made.Bulk = New Bulk
    made\id = i + 1
    b\items[i] = made
Next

WriteObject("bulk", b)
Local r.Bulk = ReadObject("bulk") As Bulk
Local ints% = 0, reals# = 0, texts% = 0, ids% = 0
For i = 0 To 199
    ints = ints + r\ints[i]
Next
For x = 0 To 9
    For y = 0 To 19
        reals = reals + r\reals[x, y]
    Next
Next
For i = 0 To 149
    If r\texts[i] = "t" + i Then texts = texts + 1
Next
For i = 0 To 99
    Local item.Bulk = r\items[i]
    ids = ids + item\id
Next
Print ints + " " + reals + " " + texts + " " + ids + " " + (r <> b) + " " + (r\items[7] <> b\items[7])

; expect: 59700 1850 150 5050 1 1
