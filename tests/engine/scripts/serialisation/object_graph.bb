; options: !classes
; A graph with a cycle, a shared object, Null fields, texts and arrays goes to a stream and comes back equal: each
; object once, the shared one as one object, the cycle closed, transient fields at their initial values.
Type Part
    Field id%, weight#, label$
    Field sizes%[2], names$[1], scales#[1, 1]
    Field link.Part, twin.Part, spare.Part
    Field parts.Part[2]
    Transient Field cache%
End Type

Function Describe$(p.Part)
    Local text$ = p\id + ":" + p\weight + ":" + p\label + ":" + p\sizes[0] + "," + p\sizes[2] + ":" + p\names[1]
    text = text + ":" + p\scales[1, 0] + ":" + (p\spare = Null) + ":" + p\cache
    Return text
End Function

Local a.Part = New Part
Local b.Part = New Part
Local shared.Part = New Part
a\id = 1 : a\weight = 1.5 : a\label = "first" : a\sizes[0] = 10 : a\sizes[2] = 12 : a\names[1] = "one"
a\scales[1, 0] = 0.25 : a\cache = 99
b\id = 2 : b\label = "second ~q" : b\names[1] = ""
shared\id = 3 : shared\label = "shared"
a\link = b : b\link = a
a\twin = shared : b\twin = shared
a\parts[0] = shared : a\parts[2] = b

Print WriteObject("graph", a)
Local r.Part = (ReadObject("graph") As Part)
Print Describe(r)
Print Describe(r\link)
Print Describe(r\twin)
Print (r\link\link = r) + " " + (r\twin = r\link\twin) + " " + (r\parts[0] = r\twin) + " " + (r\parts[2] = r\link)
Print (r\parts[1] = Null) + " " + (r = a) + " " + (r\link\parts[0] = Null)

; expect: 1
; expect: 1:1.5:first:10,12:one:0.25:1:0
; expect: 2:0:second ":0,0::0:1:0
; expect: 3:0:shared:0,0::0:1:0
; expect: 1 1 1 1
; expect: 1 0 1
