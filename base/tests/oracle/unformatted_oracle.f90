! Unformatted sequential records through gfortran's own run time, the
! reference for the unit layer's framing. With "write PATH" it writes the
! three records below to PATH; with "read PATH" it reads them back from PATH
! and prints OK when every value is as written, else BAD.
!   1: three default reals 1.5, -2.25, 0.001
!   2: an empty record
!   3: the default integers 1 to 1000
program unformatted_oracle
  implicit none
  character(len=16) :: mode
  character(len=512) :: path
  real :: r(3)
  integer :: iv(1000), i, ios

  call get_command_argument(1, mode)
  call get_command_argument(2, path)
  if (mode == 'write') then
    open (10, file=trim(path), form='unformatted', access='sequential', status='replace')
    write (10) 1.5, -2.25, 0.001
    write (10)
    write (10) (i, i = 1, 1000)
    close (10)
  else
    open (10, file=trim(path), form='unformatted', access='sequential', status='old')
    read (10, iostat=ios) r
    if (ios == 0) read (10, iostat=ios)
    if (ios == 0) read (10, iostat=ios) iv
    close (10)
    if (ios == 0 .and. r(1) == 1.5 .and. r(2) == -2.25 .and. r(3) == 0.001 .and. &
        all(iv == [(i, i = 1, 1000)])) then
      print '(A)', 'OK'
    else
      print '(A)', 'BAD'
    end if
  end if
end program unformatted_oracle
