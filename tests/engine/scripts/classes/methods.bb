; Methods reach their object's fields by name and call each other without naming the object; New runs when the
; object is made, after its fields have their initial values; a function of the script comes before a method of
; the same name.
Global made%

Type Account
    Field owner$, balance%
    Field history$

    Method New()
        made = made + 1
        history = "opened(" + balance + ")"
    End Method

    Method Deposit(amount%, note$ = "deposit")
        balance = balance + amount
        Record(note)
    End Method

    Method Record(note$)
        history = history + " " + note
    End Method

    Method Fee%()
        Return Rate(balance)
    End Method

    Method Transfer.Account(amount%, target.Account)
        balance = balance - amount
        target\Deposit(amount, "from " + owner)
        Return target
    End Method

    Method Count%(n%)
        If n = 0 Then Return 0
        Return 1 + Count(n - 1)
    End Method
End Type

Function Rate%(amount%)
    Return amount / 10
End Function

Local a.Account = New Account
a\owner = "ann"
a\Deposit(100)
a\Deposit(50, "gift")
Local b.Account = New Account
b\owner = "bob"
Print a\Transfer(30, b)\owner + " " + a\balance + " " + b\balance
Print a\history
Print b\history
Print "fee " + a\Fee() + ", made " + made + ", count " + a\Count(5)

; expect: bob 120 30
; expect: opened(0) deposit gift
; expect: opened(0) from ann
; expect: fee 12, made 2, count 5
