@@Author = "Mira Sol"
@@Version = "2"
;__ Cargo helpers for the station consoles.
Using "pricing.bbm"

;_ The price of a load with a markup.
Function LoadPrice#(tonnes#, markup% = 10, currency$ = "cr", rate# = 1.5)
    Return tonnes * rate * BasePrice() + markup
End Function

Function Restock(count%, label$ = "bulk")
End Function

Inner
;_ Rounds a price down.
Function RoundDown%(price#)
    Return price
End Function

Type Ledger
    Field entries%
End Type
EndInner

@Persist = "yes"
@Marker = "one]]>two"
;_ A ship's cargo hold.
Type Hold
    ;_ Tonnes on board.
    @Unit = "t"
    Public Field tonnes#
    Protected Field owner$
    Private Field secret%
    Friendly Field note$
    ;_ The load in tonnes.
    Public Method getLoad#()
        Return tonnes
    End Method
    ;_ Sets the load.
    Public Method setLoad(value#)
        tonnes = value
    End Method
    Public Method getCapacity%()
        Return 40
    End Method
    ;_ Empties the hold, keeping some.
    Public Method Clear(keep% = 1)
        tonnes = keep
    End Method
    Private Method Audit$()
        Return secret
    End Method
End Type

Type BigHold Extends Hold
    Protected Method Extra(amount%)
    End Method
End Type
