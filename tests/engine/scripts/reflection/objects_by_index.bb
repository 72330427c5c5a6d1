; options: !classes !reflection !properties
; Fields and properties read and written by index, objects made and found by class handle; a property without a
; setter takes nothing and leaves 0, one without a getter gives the type's empty value.
Type Gauge
    Field level#, label$, count%
    Field other.Gauge
    Method New()
        count = 7
    End Method
    Method getDouble%()
        Return count * 2
    End Method
    Method setDouble(v%)
        count = v / 2
    End Method
    Method getTag$()
        Return "<" + label + ">"
    End Method
    Method setTag(t$)
        label = t
    End Method
    Method getPeer.Gauge()
        Return other
    End Method
    Method setRatio(r#)
        level = r
    End Method
End Type

Local h% = GetObjectClass(New Gauge)
Local g.Gauge = CreateObject(h) As Gauge
Print g\count + " " + (GetFirstInstance(h) <> g) + " " + (GetLastInstance(h) = g) + " " + (CreateObject(0) = Null) + " " + (GetFirstInstance(1) = Null)
Print SetFloatField(g, 0, 2.5) + SetStringField(g, 1, "dial") + SetIntField(g, 2, 40) + SetObjectField(g, 3, GetFirstInstance(h))
Print GetFloatField(g, 0) + " " + GetStringField(g, 1) + " " + GetIntField(g, 2) + " " + (GetObjectField(g, 3) = GetFirstInstance(h))
Print CountClassProperties(h) + " " + GetIntProperty(g, 0) + " " + GetStringProperty(g, 1) + " " + (GetObjectProperty(g, 2) = g\other) + " " + GetFloatProperty(g, 3)
Print SetIntProperty(g, 0, 10) + " " + g\count + " " + SetStringProperty(g, 1, "knob") + " " + g\label + " " + SetFloatProperty(g, 3, 0.5) + " " + g\level + " " + SetObjectProperty(g, 2, Null)

; expect: 7 1 1 1 1
; expect: 0
; expect: 2.5 dial 40 1
; expect: 4 80 <dial> 1 0
; expect: 0 5 0 knob 0 0.5 0
